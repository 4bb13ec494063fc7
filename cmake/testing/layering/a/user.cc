/*
 * Makes a depend on b by returning Thing's result.
 */
#include "a/user.h"

#include "b/thing.h"

int Use() { return Thing(); }
