/*
 * Lets d/second.cc call First while d/first.cc calls Second.
 */
#pragma once

int First();
