#pragma once
// What a run cost, summed up at exit for --stats: frame times (mean and 95th percentile), draw
// calls and triangles per drawn frame, and the peak resident memory of the process. The app's
// loops add one sample per frame; Summary() formats the lines printed at exit.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class RunStats {
public:
    /// One frame: its wall time and, when it was drawn, what the renderer counted.
    void AddFrame(double seconds, bool drawn, int drawCalls, std::int64_t triangles);

    std::size_t Frames() const { return frameSeconds_.size(); }
    double MeanMilliseconds() const;
    /// The frame time 95 % of the frames stay at or under (nearest rank).
    double P95Milliseconds() const;
    /// Per drawn frame; 0 when nothing was drawn.
    double DrawCallsPerFrame() const;
    double TrianglesPerFrame() const;

    /// Peak resident set size of this process so far, in kilobytes.
    static long PeakResidentKilobytes();
    std::string Summary() const;

private:
    std::vector<double> frameSeconds_;
    std::size_t drawnFrames_ = 0;
    std::int64_t drawCalls_ = 0;
    std::int64_t triangles_ = 0;
};

}  // namespace app
