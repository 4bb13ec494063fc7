/*
 * Computes 2 - 1 = 1 from the other source in d.
 */
#include "d/first.h"

#include "d/second.h"

int First() { return Second() - 1; }
