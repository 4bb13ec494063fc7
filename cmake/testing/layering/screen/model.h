/*
 * Lets netlib/window.cc call Cell without including errors/failure.h itself.
 */
#pragma once

int Cell();
