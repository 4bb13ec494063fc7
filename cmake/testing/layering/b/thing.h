/*
 * Supplies the value 1 inline, so callers need no separate definition.
 */
#pragma once

inline int Thing() { return 1; }
