/*
 * Lines up the lists and bounds of the three greedy jobs in one array, whose order decides the
 * index offsets.
 */
#include "voxel/jobs/TripleMeshJob.h"

namespace Frangor::Meshing {

void TripleMeshJob::Execute() {
    const GreedyListsView parts[3] = {{vert1, tris1, colors1, normals1, min1, max1},
                                      {vert2, tris2, colors2, normals2, min2, max2},
                                      {vert3, tris3, colors3, normals3, min3, max3}};
    WriteMeshBlock(parts, *dataArray, *boundsValues);
}

}  // namespace Frangor::Meshing
