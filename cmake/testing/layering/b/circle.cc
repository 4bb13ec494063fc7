/*
 * Calls from b back into a, whose Use itself depends on b.
 */
#include "a/user.h"

int UseAgain() { return Use(); }
