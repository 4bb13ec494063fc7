# Copies a text file with every line ended by CR LF, as Windows' own text files are:
#   cmake -DIN=<text file> -DOUT=<copy> -P crlf_lines.cmake
# Lines that end in CR LF already keep one CR; a last line without its end gets none.
cmake_minimum_required(VERSION 3.20)

file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
