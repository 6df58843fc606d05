// The jobs on the real models of the shared data folder: labels before and after a cut, the
// cut lists, the isolation fragments and the debris, each equal to the literal reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/support/TestData.h"
#include "tests/voxel/reference/ReferenceDestruction.h"
#include "tests/voxel/reference/ReferenceFragmenting.h"
#include "tests/voxel/reference/ReferenceIsolation.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/jobs/SingleFragmenter.h"
#include "voxel/jobs/SphereFragmenter.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelFragmenter.h"
#include "voxel/jobs/XorShift32.h"

namespace Frangor {
namespace {

using Isolation::IsolationOrigin;

std::vector<std::filesystem::path> VoxFiles() {
    const std::filesystem::path dir = std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox";
    std::vector<std::filesystem::path> files;
    // This directory_iterator has no error code and would throw on a missing folder, so the check
    // turns that case into an empty list.
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".vox") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The literal scan is quadratic in merges: on large models its linear equivalent stands in.
Reference::Labelling Oracle(const std::vector<Voxel>& cells, glm::ivec3 size,
                            IsolationOrigin origin) {
    // The limit counts all cells, solid or not: a 34 × 34 × 34 grid has 39304 and takes the
    // literal scan, a 35 × 35 × 35 grid has 42875 and takes the linear one.
    if (cells.size() <= 40000) return Reference::LabelCells(cells, size, origin);
    return Reference::LabelCellsByFirstCell(cells, size, origin);
}

// One grid per model goes through the steps in order: list the ball, start the fragmenters on the
// whole grid, empty the listed cells, then label what is left. ASSERT is used where later steps
// build on the checked value; EXPECT lets the other comparisons carry on after a mismatch.
TEST(VoxFiles, EveryJobMatchesTheReferenceOnTheSharedModels) {
    const std::vector<std::filesystem::path> files = VoxFiles();
    // Without models the loop below would check nothing, so missing data is a failure and not a
    // silent pass.
    if (files.empty())
        FAIL() << engine::testing::MissingDataFile(engine::testing::RealVoxFile(""));
    engine::JobSystem jobs(engine::JobMode::Workers, 2);
    int models = 0;
    for (const auto& path : files) {
        auto file = VoxReader::ReadFile(path);
        ASSERT_TRUE(file) << path;
        // At most the first three models of a file are used, which bounds the running time on
        // files that hold many.
        const std::size_t count = std::min<std::size_t>(file.value().Models.size(), 3);
        for (std::size_t m = 0; m < count; ++m) {
            auto imported = VoxelData::FromVoxModel(file.value().Models[m]);
            ASSERT_TRUE(imported) << path << " model " << m;
            // A reference, not a copy: the cut below empties cells in this same grid, and the
            // isolators then read it.
            VoxelData& data = imported.value();
            const glm::ivec3 size = data.length;
            const int n = size.x * size.y * size.z;
            const std::string where = path.filename().string() + " model " + std::to_string(m);
            ++models;

            // A ball through the middle: its cells, then the debris of each mode.
            const glm::vec3 centre = glm::vec3(size) * glm::vec3(0.5f, 0.3f, 0.5f);
            // A fifth of the shorter horizontal side, but at least 2. A 40 × 30 base gives 30 / 5
            // = 6; a base 8 wide would give 1.6 and gets 2.
            const float range = std::max(2.0f, static_cast<float>(std::min(size.x, size.z)) / 5);
            Destruction::VoxelDestructor destructor(jobs, size);
            destructor.Prepare({Destruction::DestructionType::Sphere, centre, {}, range});
            const std::span<const int> listed = destructor.GetData();
            // Vectors are compared, so the order of the listed cells has to match as well as the
            // set. The reference takes the squared radius.
            ASSERT_EQ(std::vector<int>(listed.begin(), listed.end()),
                      Reference::SphereCells(n, {size.x, size.y}, centre, range * range))
                << where;
            const std::vector<int> removed(listed.begin(), listed.end());
            // Must be copied before the cells are emptied further down: the debris references need
            // the colours and solidity the removed cells had before the cut.
            const std::vector<Voxel> before(data.voxels.begin(), data.voxels.end());
            const float draw = 0.37f;
            // The fragmenters draw through a callback that returns this same fixed value, so the
            // seed computed here lets the references repeat their random choices.
            const std::uint32_t seed = Fragmenting::DrawFragmentSeed(draw);
            Fragmenting::SingleFragmenter single(jobs, data);
            single.StartFragmenting(data, removed, {});
            Fragmenting::SphereFragmenter sphere(jobs, data, [&] { return draw; });
            sphere.StartFragmenting(data, removed, Fragmenting::SphereFragmenterData{2, 4, 0.5f});
            Fragmenting::VoxelFragmenter cubes(jobs, data, [&] { return draw; });
            cubes.StartFragmenting(data, removed, Fragmenting::VoxelFragmenterData{0.3f});
            // The cells are emptied before any fragmenter has been waited for, so its job may
            // still be running. The results are then compared with the grid before the cut, which
            // requires that a fragmenter does not depend on these cells staying unchanged after
            // StartFragmenting.
            for (int cell : removed)
                data.voxels[static_cast<std::size_t>(cell)] = emptyVoxel;
            // The output lists may be read only after their job has finished, so all three waits
            // come before the comparisons.
            jobs.Wait(single.handle);
            jobs.Wait(sphere.handle);
            jobs.Wait(cubes.handle);
            const auto singleOracle = Reference::SingleFragments(removed, before, size);
            EXPECT_EQ(
                std::vector<Voxel>(single.outputFragments.begin(), single.outputFragments.end()),
                singleOracle.outputFragments)
                << where;
            // Radii 2 and 4 and the value 0.5 repeat the settings passed to StartFragmenting
            // above; change both places together.
            const auto sphereOracle =
                Reference::SphereFragments(removed, before, size, seed, 2, 4, 0.5f);
            // The voxels of all pieces lie in one flat list, which cannot show their shapes: 2 × 3
            // × 1 and 3 × 2 × 1 both take six entries. The lengths are therefore compared
            // separately.
            EXPECT_EQ(
                std::vector<glm::ivec3>(sphere.outputLengths.begin(), sphere.outputLengths.end()),
                sphereOracle.outputLengths)
                << where;
            EXPECT_EQ(
                std::vector<Voxel>(sphere.outputFragments.begin(), sphere.outputFragments.end()),
                sphereOracle.outputFragments)
                << where;
            EXPECT_EQ(std::vector<glm::ivec3>(cubes.outputVoxels.begin(), cubes.outputVoxels.end()),
                      Reference::VoxelFragments(removed, before, size, seed, 0.3f))
                << where;

            // Labels of the cut grid from every face, and the fragments of the default one.
            const std::vector<Voxel> cells(data.voxels.begin(), data.voxels.end());
            // Each origin gets a new isolator on the same cut grid, so no result carries over from
            // the origin before.
            for (IsolationOrigin origin : {IsolationOrigin::YNeg, IsolationOrigin::ZNeg,
                                           IsolationOrigin::XPos, IsolationOrigin::None}) {
                Isolation::CCL_Isolator isolator(jobs, origin, data);
                isolator.Begin(data);
                const auto& labels = isolator.GetResults();
                const Reference::Labelling oracle = Oracle(cells, size, origin);
                // Checked before the labels, since a reference run that ran out is no valid
                // expectation.
                ASSERT_FALSE(oracle.ranOut) << where;
                ASSERT_EQ(std::vector<std::uint16_t>(labels.begin(), labels.end()), oracle.labels)
                    << where << " origin " << static_cast<int>(origin);
                // The other origins end here with their labels compared; only ZNeg goes on to
                // build fragments.
                if (origin != IsolationOrigin::ZNeg) continue;
                Isolation::IsolationProcessor processor(jobs, data);
                // The processor reads the isolator's labels and the reference its own. Both were
                // just asserted equal, so a difference below comes from the processing and not
                // from the labelling.
                processor.ProcessIsolationData(labels);
                jobs.Wait(processor.handle);
                const Reference::Fragments fragments =
                    Reference::ProcessLabels(oracle.labels, cells, {size.x, size.y});
                EXPECT_EQ(std::vector<glm::ivec3>(processor.outputLengths.begin(),
                                                  processor.outputLengths.end()),
                          fragments.outputLengths)
                    << where;
                EXPECT_EQ(std::vector<Voxel>(processor.outputFragments.begin(),
                                             processor.outputFragments.end()),
                          fragments.outputFragments)
                    << where;
            }
        }
    }
    // Files that hold no models would pass through the loop unchecked; this makes sure at least
    // one was tested.
    EXPECT_GT(models, 0);
}

}  // namespace
}  // namespace Frangor
