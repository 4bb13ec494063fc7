/*
 * Ends the call chain from Paint and Window with a constant from errors.
 */
#include "screen/model.h"

#include "errors/failure.h"

int Cell() { return kFailure; }
