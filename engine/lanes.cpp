// The 8-lane evaluation: the base shape's faces laid out for it, the moved vertices of
// eight records side by side, and the per-face sums run across the lanes.
#include "engine/lanes.h"

#include <cmath>

#include "engine/run.h"
#include "engine/score.h"
#include "geometry/settings.h"
#include "runtime/team.h"

void preparefaces(facetable& faces)
{
    for (int i = 0; i < index_count; ++i) {
        const indexface& face = indices[i];
        faces.corners[i] = face;
        faces.nx[i] = normals[i].x, faces.ny[i] = normals[i].y, faces.nz[i] = normals[i].z;
        faces.ux[i] = vertices[face.a].x, faces.uy[i] = vertices[face.a].y, faces.uz[i] = vertices[face.a].z;
    }
}

// Lane l of every array belongs to one record, so each operation below runs across
// records in one vector instruction.
struct movedlanes {
    double x[vertex_count][lanes], y[vertex_count][lanes], z[vertex_count][lanes];
};

static void movevertices(chrome* const* records, movedlanes& m)
{
    for (int l = 0; l < lanes; ++l) {
        const vertex* genes = records[l]->genes;
        for (int k = 0; k < vertex_count; ++k) {
            m.x[k][l] = vertices[k].x + genes[k].x;
            m.y[k][l] = vertices[k].y + genes[k].y;
            m.z[k][l] = vertices[k].z + genes[k].z;
        }
    }
}

// The operations of vector_normal, angleterm and lengthterm, with the tests turned into
// selections so that the lanes never branch. Every operation is IEEE-exact at any vector
// width.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
static void
sumfaces(const facetable& faces, const movedlanes& m, double lengthnow, double* anglefit, double* lengthfit)
{
    double asum[lanes] = {}, lsum[lanes] = {};
    for (int i = 0; i < index_count; ++i) {
        const indexface& face = faces.corners[i];
        const double rnx = faces.nx[i], rny = faces.ny[i], rnz = faces.nz[i];
        const double ux = faces.ux[i], uy = faces.uy[i], uz = faces.uz[i];
        const double *pax = m.x[face.a], *pay = m.y[face.a], *paz = m.z[face.a];
        const double *pbx = m.x[face.b], *pby = m.y[face.b], *pbz = m.z[face.b];
        const double *pcx = m.x[face.c], *pcy = m.y[face.c], *pcz = m.z[face.c];
        for (int l = 0; l < lanes; ++l) {
            const double ax = pax[l], ay = pay[l], az = paz[l];
            const double bx = pbx[l], by = pby[l], bz = pbz[l];
            const double e1x = bx - ax, e1y = by - ay, e1z = bz - az;
            const double e2x = pcx[l] - bx, e2y = pcy[l] - by, e2z = pcz[l] - bz;
            double nx = e2y * e1z - e2z * e1y;
            double ny = e2z * e1x - e2x * e1z;
            double nz = e2x * e1y - e2y * e1x;
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Divided always, then the quotient dropped for a zero length: no branch.
            const bool degenerate = len == 0.0;
            const double qx = nx / len, qy = ny / len, qz = nz / len;
            nx = degenerate ? 0.0 : qx;
            ny = degenerate ? 0.0 : qy;
            nz = degenerate ? 0.0 : qz;
            asum[l] += angleterm(rnx * nx + rny * ny + rnz * nz);
            // Adding a zero share leaves the sum's bits as they were.
            lsum[l] += lengthterm((nx * ux + ny * uy + nz * uz) - (nx * ax + ny * ay + nz * az), lengthnow);
        }
    }
    for (int l = 0; l < lanes; ++l) {
        anglefit[l] = asum[l];
        lengthfit[l] = lsum[l];
    }
}

// Spare lanes repeat the first record.
void evalbatch(const facetable& faces, double len, chrome* const* records, int count, fitvalues* out)
{
    chrome* batch[lanes];
    for (int l = 0; l < lanes; ++l)
        batch[l] = records[l < count ? l : 0];
    movedlanes moved;
    movevertices(batch, moved);
    double anglefit[lanes], lengthfit[lanes];
    sumfaces(faces, moved, len, anglefit, lengthfit);
    for (int l = 0; l < count; ++l)
        out[l] = {anglefit[l], lengthfit[l]};
}

void evalrecords(const facetable& faces, const fitkey& key, chrome* const* list, int count)
{
    for (int first = 0; first < count; first += lanes) {
        const int n = count - first < lanes ? count - first : lanes;
        fitvalues v[lanes];
        evalbatch(faces, key.length, list + first, n, v);
        for (int l = 0; l < n; ++l)
            storefit(*list[first + l], v[l].anglefit, v[l].lengthfit, key);
    }
}

namespace {

struct evalwork {
    facetable faces;
    fitkey key;
    chrome* const* list;
    int count;
};

void evalchunk(void* work, int chunk) noexcept
{
    const evalwork& w = *static_cast<const evalwork*>(work);
    const int first = chunk * lanes;
    evalrecords(w.faces, w.key, w.list + first, w.count - first < lanes ? w.count - first : lanes);
}

}  // namespace

void evalrecordsparallel(run& r, chrome* const* list, int count)
{
    evalwork work;
    preparefaces(work.faces);
    work.key = fitkeyof(r.settings);
    work.list = list;
    work.count = count;
    const teamphase batches = {(count + lanes - 1) / lanes, evalchunk, &work};
    runphases(*r.crew, &batches, 1);
}
