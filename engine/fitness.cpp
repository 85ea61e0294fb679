// Fitness of an individual: per face, an angle term from the moved normal against the
// reference normal and a length term from how far the face stands off the source.
#include "engine/fitness.h"

#include <cstring>

#include "engine/workers.h"
#include "geometry/settings.h"

// What evaluation reads of the base shape, copied from the tables before each batch:
// the corner indices, the reference normal and the unmoved corner a of every face.
struct facetable {
    indexface corners[index_count];
    double nx[index_count], ny[index_count], nz[index_count];
    double ux[index_count], uy[index_count], uz[index_count];
};
static facetable faces;

static void preparefaces()
{
    for (int i = 0; i < index_count; ++i) {
        const indexface& face = indices[i];
        faces.corners[i] = face;
        faces.nx[i] = normals[i].x, faces.ny[i] = normals[i].y, faces.nz[i] = normals[i].z;
        faces.ux[i] = vertices[face.a].x, faces.uy[i] = vertices[face.a].y, faces.uz[i] = vertices[face.a].z;
    }
}

// Records are evaluated lanes at a time: lane l of every array belongs to one record, so
// each operation below runs across records in one vector instruction while every record
// still sees exactly the operations, in exactly the order, of a one-by-one evaluation.
constexpr int lanes = 8;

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
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
static void sumfaces(const movedlanes& m, double lengthnow, double* anglefit, double* lengthfit)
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

struct fitvalues {
    double anglefit, lengthfit;
};

// Evaluates up to `lanes` records into out; spare lanes repeat the first record.
static void evalbatch(chrome* const* records, int count, fitvalues* out)
{
    chrome* batch[lanes];
    for (int l = 0; l < lanes; ++l)
        batch[l] = records[l < count ? l : 0];
    movedlanes moved;
    movevertices(batch, moved);
    double anglefit[lanes], lengthfit[lanes];
    sumfaces(moved, length, anglefit, lengthfit);
    for (int l = 0; l < count; ++l)
        out[l] = {anglefit[l], lengthfit[l]};
}

static void storefit(chrome& c, const fitvalues& v)
{
    c.anglefit = v.anglefit;
    c.lengthfit = v.lengthfit;
    c.fitness = factor_angle * v.anglefit + factor_length * v.lengthfit;
}

void evalchrome(chrome& individual)
{
    preparefaces();
    chrome* one = &individual;
    fitvalues v;
    evalbatch(&one, 1, &v);
    storefit(individual, v);
}

// Records waiting for evaluation, taken lanes at a time by the workers. The workers only
// read the records and write their results here; the calling thread stores them, so no
// record line is written by two cores.
static chrome* pending[population];
static fitvalues results[population];
static int pendingcount;

static void evalpending(int batch)
{
    const int first = batch * lanes;
    const int left = pendingcount - first;
    evalbatch(pending + first, left < lanes ? left : lanes, results + first);
}

static void evalpendingall()
{
    preparefaces();
    runparallel((pendingcount + lanes - 1) / lanes, evalpending);
    for (int i = 0; i < pendingcount; ++i)
        storefit(*pending[i], results[i]);
}

void evalgeneration()
{
    pendingcount = 0;
    for (chrome& c : chromes)
        pending[pendingcount++] = &c;
    evalpendingall();
}

// fresh[k]: the record in slot k holds the values evaluation with the remembered
// settings gives. Settings that differ from the remembered ones make every slot stale.
static bool fresh[population];
static double lastlength, lastfactor_angle, lastfactor_length;

static bool samebits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void evalstale()
{
    if (!samebits(length, lastlength) || !samebits(factor_angle, lastfactor_angle) ||
        !samebits(factor_length, lastfactor_length)) {
        invalidatefits();
        lastlength = length;
        lastfactor_angle = factor_angle;
        lastfactor_length = factor_length;
    }
    pendingcount = 0;
    for (int k = 0; k < population; ++k)
        if (!fresh[k])
            pending[pendingcount++] = &chromes[k];
    evalpendingall();
    for (int k = 0; k < population; ++k)
        fresh[k] = true;
}

void invalidatefit(int slot)
{
    fresh[slot] = false;
}

void invalidatefits()
{
    for (bool& f : fresh)
        f = false;
}

void permutefits(const int* from)
{
    bool moved[population];
    for (int k = 0; k < population; ++k)
        moved[k] = fresh[from[k]];
    std::memcpy(fresh, moved, sizeof fresh);
}

void setevalthreads(int count)
{
    startworkers(count);
}

int evalthreads()
{
    return workercount();
}
