// The order of the sort: fittest first, a NaN fitness after every number, records of
// equal fitness in slot order.
#pragma once

// Positive when q comes before p, negative when p comes before q, 0 when they tie.
int comparefitness(double p, double q);

// Slot numbers 0 .. count - 1 in the sort's order of their keys: order[k] is the slot
// that goes to place k. scratch has room for count slots.
void rankorder(const double* key, int count, int* order, int* scratch);
