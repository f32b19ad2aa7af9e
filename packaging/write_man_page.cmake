# cmake -DCLI=path/to/pennyvale-cli -DOUTPUT=pennyvale-cli.1 -DVERSION=x.y -DDATE=YYYY-MM-DD -P write_man_page.cmake
# Writes the manual page from the program's own --help texts, so the two never disagree.

function(run_cli out)
  execute_process(COMMAND "${CLI}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status
                  ENCODING UTF-8)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Roff reads a backslash as an escape and a leading dot or quote as a request.
function(roff_escape out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A command's help is its synopsis, a blank line, then prose; the synopsis keeps its lines.
function(command_section out name summary)
  run_cli(help ${name} --help)
  string(FIND "${help}" "\n\n" split)
  if(split EQUAL -1)
    set(synopsis "${help}")
    set(prose "")
  else()
    string(SUBSTRING "${help}" 0 ${split} synopsis)
    math(EXPR start "${split} + 2")
    string(SUBSTRING "${help}" ${start} -1 prose)
  endif()
  string(REGEX REPLACE "(^|\n)Usage: " "\\1" synopsis "${synopsis}")
  # Continuation lines were indented past "Usage: ", which the page does not show.
  string(REPLACE "\n       " "\n" synopsis "${synopsis}")
  roff_escape(synopsis "${synopsis}")
  roff_escape(prose "${prose}")
  roff_escape(summary "${summary}")
  string(STRIP "${prose}" prose)
  set(${out} ".SS ${name}\n${summary}.\n.PP\n.nf\n${synopsis}\n.fi\n.PP\n${prose}\n" PARENT_SCOPE)
endfunction()

run_cli(overview --help)
string(REGEX MATCHALL "\n  [a-z-]+ +[^\n]+" command_lines "${overview}")
set(commands "")
foreach(line IN LISTS command_lines)
  string(REGEX REPLACE "^\n  ([a-z-]+) +(.*)$" "\\1" name "${line}")
  string(REGEX REPLACE "^\n  ([a-z-]+) +(.*)$" "\\2" summary "${line}")
  command_section(section ${name} "${summary}")
  string(APPEND commands "${section}")
endforeach()
if(commands STREQUAL "")
  message(FATAL_ERROR "no commands found in the output of ${CLI} --help")
endif()

file(WRITE "${OUTPUT}" ".TH PENNYVALE-CLI 1 \"${DATE}\" \"Pennyvale ${VERSION}\" \"User Commands\"
.SH NAME
pennyvale\\-cli \\- the Pennyvale portfolio program's core on the command line
.SH SYNOPSIS
.B pennyvale\\-cli
.I COMMAND
.RI [ OPTIONS ]
.br
.B pennyvale\\-cli
.BR \\-\\-help \" | \" \\-\\-version
.SH DESCRIPTION
Each command works on the same files as the Pennyvale desktop program: the portfolio file,
the quote and chart caches and the symbol directory of its data folder.
.B \\-\\-help
after a command prints its options.
.SH COMMANDS
${commands}.SH EXIT STATUS
0 on success, 1 for bad input, 2 when an outside service failed.
")
