# The Windows program, cross-built beside the POSIX one.
