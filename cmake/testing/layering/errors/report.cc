/*
 * Adds three values that each come down to kFailure: 62 + 62 + 62 = 186.
 */
#include "errors/report.h"

#include "errors/failure.h"
#include "netlib/window.h"
#include "screen/model.h"

int Report() { return Window() + Cell() + kFailure; }
