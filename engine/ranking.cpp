// A stable bottom-up merge sort of slot numbers by key.
#include "engine/ranking.h"

#include <cstring>

// A NaN ties with a NaN and follows any number, so the order stays a strict weak order
// and the best slot holds the best number.
int comparefitness(double p, double q)
{
    if (q > p)
        return 1;
    if (q < p)
        return -1;
    const bool pnan = p != p, qnan = q != q;
    return pnan - qnan;
}

void rankorder(const double* key, int count, int* order, int* scratch)
{
    for (int k = 0; k < count; ++k)
        order[k] = k;
    for (int width = 1; width < count; width *= 2) {
        for (int lo = 0; lo < count; lo += 2 * width) {
            const int mid = lo + width < count ? lo + width : count;
            const int hi = lo + 2 * width < count ? lo + 2 * width : count;
            int a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                scratch[out++] = comparefitness(key[order[a]], key[order[b]]) > 0 ? order[b++] : order[a++];
            while (a < mid)
                scratch[out++] = order[a++];
            while (b < hi)
                scratch[out++] = order[b++];
        }
        std::memcpy(order, scratch, sizeof(int) * count);
    }
}
