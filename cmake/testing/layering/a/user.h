/*
 * Lets callers reach Use without including b/thing.h.
 */
#pragma once

int Use();
