// The four ways of making a child: two crossovers of two parents and two mutations.
// Each adds 1 to the child's generation, then writes its genes in ascending order,
// x, y, z within a gene. The child may be the second parent; a parent is never written.
#pragma once

#include "engine/population.h"
#include "geometry/settings.h"

// "swap": even genes from first, then odd genes from second.
void crosschrome(chrome& first, chrome& second, chrome& child);
// "blend": every coordinate the mean of the parents'.
void blendchrome(chrome& first, chrome& second, chrome& child);
// The crossovers draw nothing.
// "simple": the parent's genes plus a uniform change of up to length * parent.lengthfit.
void mutatechrome(chrome& parent, chrome& child, const settingvalues& s);
// It always makes 3 draws a gene.
constexpr int simpledraws = 3 * vertex_count;
// "depth": each gene, with chance mutation %, replaced by a random offset of up to
// 1.5 * length per coordinate; the other genes keep what the child already holds.
void mutatechrome2(chrome& parent, chrome& child, const settingvalues& s);
// Its draws depend on its decisions: this steps the random source exactly as it would,
// without computing the offsets.
void skipdepthdraws(const settingvalues& s);
