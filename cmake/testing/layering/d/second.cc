/*
 * Calls First, which calls back into Second; the constant there ends the chain, so Third gives 1 +
 * 2 = 3.
 */
#include "d/second.h"

#include "d/first.h"

int Second() { return 2; }
int Third() { return First() + 2; }
