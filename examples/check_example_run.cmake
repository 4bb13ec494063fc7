# Runs the program on the example the way examples/README.md shows, in a scratch folder that
# holds a copy of examples/, and checks the page it writes.
#   cmake -DDIRWEAVE=build/dirweave -DSOURCE_DIR=. -DWORK_DIR=/tmp/x -P examples/check_example_run.cmake
foreach(setting DIRWEAVE SOURCE_DIR WORK_DIR)
  if(NOT ${setting})
    message(FATAL_ERROR "${setting} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/examples DESTINATION ${WORK_DIR})
execute_process(COMMAND ${DIRWEAVE}
                WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE ${WORK_DIR}/examples/answers.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE screen ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dirweave ended with status ${status}:\n${screen}\n${errors}")
endif()
string(FIND "${screen}" "Error code" error_window)
string(FIND "${screen}" "Unknown error code" unknown_error_window)
if(NOT error_window EQUAL -1 OR NOT unknown_error_window EQUAL -1)
  message(FATAL_ERROR "the run ended in the error window:\n${screen}")
endif()

set(page_file ${WORK_DIR}/uploads.htm)
if(NOT EXISTS ${page_file})
  message(FATAL_ERROR "no page was written:\n${screen}")
endif()
# The page is compared byte for byte, CR included, as hexadecimal with a blank after each
# byte, so that a match always starts on a byte.
function(spaced_hex out text)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()
file(READ ${page_file} page HEX)
string(REGEX REPLACE "(..)" "\\1 " page "${page}")

function(count_of text out)
  spaced_hex(needle "${text}")
  string(LENGTH "${needle}" needle_length)
  set(count 0)
  set(rest "${page}")
  string(FIND "${rest}" "${needle}" at)
  while(NOT at EQUAL -1)
    math(EXPR count "${count} + 1")
    math(EXPR after "${at} + ${needle_length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(FIND "${rest}" "${needle}" at)
  endwhile()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

function(expect text what)
  count_of("${text}" count)
  if(count EQUAL 0)
    message(FATAL_ERROR "the page lacks ${what}: ${text}")
  endif()
endfunction()

count_of("\r\n" line_end_count)
if(NOT line_end_count EQUAL 10)
  message(FATAL_ERROR "the page has ${line_end_count} CR LF line ends, not 10")
endif()
count_of("<TR><TD ALIGN=LEFT VALIGN=TOP>" row_count)
# The empty first row and the eight entries of the listing; continuation lines add no rows.
if(NOT row_count EQUAL 9)
  message(FATAL_ERROR "the page has ${row_count} rows, not 9")
endif()

expect("<HTML>\r\n<HEAD>\r\n<TITLE>Upload area</TITLE>\r\n" "the head with the title")
expect("<BODY BACKGROUND=\"paper.gif\">\r\n" "the background picture")
expect("<CENTER><TABLE BORDER=1>\r\n" "the border width")
expect("<a href=\"files/archive.zip\">archive.zip</TD><TD ALIGN=RIGHT VALIGN=TOP>   51234</TD>"
       "the first entry, lowered and linked")
expect("a sampler of the board's favourite door games<TR>"
       "the continuation text joined to its entry")
expect("Compress &amp; archive utility, &quot;the&quot; classic, self-extracting"
       "the escaped ampersand and double quotes")
expect("Terminal program with &lt;script&gt; support" "the escaped markup")
expect("This file list in a zip</TABLE></CENTER>" "the last entry before the table end")
expect("Go back to <a HREF=\"index.htm\">Main page</a>" "the back link")
count_of("<script>" raw_markup)
if(NOT raw_markup EQUAL 0)
  message(FATAL_ERROR "markup from the listing reached the page unescaped")
endif()

# The listing in code page 437: its characters as references, its name with # percent-encoded.
execute_process(COMMAND ${DIRWEAVE}
                WORKING_DIRECTORY ${WORK_DIR}
                INPUT_FILE ${WORK_DIR}/examples/board-answers.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE screen ERROR_VARIABLE errors)
set(board_file ${WORK_DIR}/board.htm)
if(NOT status EQUAL 0 OR NOT EXISTS ${board_file})
  message(FATAL_ERROR "the code page 437 example wrote no page:\n${screen}\n${errors}")
endif()
file(READ ${board_file} page HEX)
string(REGEX REPLACE "(..)" "\\1 " page "${page}")
expect("<TITLE>Nordbox files</TITLE>" "the title of the code page 437 example")
expect("<TD>&#9556;&#9552;&#9552;" "the box-art banner as references")
expect("&#9553; V&#228;lkommen till Nordbox! &#9553;" "the Swedish letter in the banner")
expect("sk&#228;rm &#8730;<TR>" "the new-file mark")
expect("<a href=\"files/caf%C3%89.zip\">caf&#201;.zip</TD>" "the accented name and its link")
expect("&#9658; Menu program" "the glyph of byte 16")
expect("<a href=\"files/midi%231.zip\">midi#1.zip</TD>" "the name with # and its link")
string(REGEX MATCH "[89a-f][0-9a-f] " high_byte "${page}")
if(high_byte)
  message(FATAL_ERROR "the code page 437 example page holds a byte beyond ASCII: ${high_byte}")
endif()
