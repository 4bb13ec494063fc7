# The Windows release: a zip of dirweave.exe, the README and the manual page as plain text.
