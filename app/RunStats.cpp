/*
 * Keeps one wall time per frame and running totals of draw calls and triangles, and works out the
 * means and the percentile only when asked. Summary() pulls those results together into the text
 * for the end of a run.
 */
#include "RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace app {

void RunStats::AddFrame(double seconds, bool drawn, int drawCalls, std::int64_t triangles) {
    frameSeconds_.push_back(seconds);
    // An undrawn frame counts for the frame times but not for the per-drawn-frame averages, which
    // divide by drawnFrames_.
    if (!drawn) return;
    ++drawnFrames_;
    drawCalls_ += drawCalls;
    triangles_ += triangles;
}

double RunStats::MeanMilliseconds() const {
    if (frameSeconds_.empty()) return 0.0;
    const double sum = std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.0);
    return sum * 1000.0 / static_cast<double>(frameSeconds_.size());
}

double RunStats::P95Milliseconds() const {
    if (frameSeconds_.empty()) return 0.0;
    std::vector<double> sorted = frameSeconds_;
    // Nearest rank, counted from 1: 50 frames give 47.5, rounded up to 48, so index 47 of the
    // ordered times.
    const std::size_t rank =
        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    // Puts only the wanted element in its sorted place, which is cheaper than a full sort; it
    // reorders the vector, hence the copy.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index),
                     sorted.end());
    return sorted[index] * 1000.0;
}

double RunStats::DrawCallsPerFrame() const {
    return drawnFrames_ ? static_cast<double>(drawCalls_) / static_cast<double>(drawnFrames_) : 0.0;
}

double RunStats::TrianglesPerFrame() const {
    return drawnFrames_ ? static_cast<double>(triangles_) / static_cast<double>(drawnFrames_) : 0.0;
}

long RunStats::PeakResidentKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // kilobytes on Linux
}

std::string RunStats::Summary() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Brickfall stats: %zu frames, frame time mean %.3f ms, p95 %.3f ms\n"
                  "  per drawn frame (%zu drawn): %.1f draw calls, %.0f triangles\n"
                  "  peak resident memory: %ld KB\n",
                  Frames(), MeanMilliseconds(), P95Milliseconds(), drawnFrames_,
                  DrawCallsPerFrame(), TrianglesPerFrame(), PeakResidentKilobytes());
    return text;
}

}  // namespace app
