/*
 * Holds a constant used in errors and screen; inline makes it one object across all including
 * sources.
 */
#pragma once

inline constexpr int kFailure = 62;
