/*
 * Calls from netlib into errors, whose Report itself calls netlib's Window.
 */
#include "errors/report.h"

int UseReport() { return Report(); }
