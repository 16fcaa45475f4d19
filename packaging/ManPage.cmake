# cmake -DPROGRAM=<file> -DPAGE=<name> -DWHERE=<path below the prefix> -DOUTPUT=<page.1.gz>
#       -DDATE=<yyyy-mm-dd> -P ManPage.cmake
# Writes a program's man page from what it answers to --help and --version: the usage line and
# the line after it become the synopsis and the name line, the rest the description.
# Blank lines of the help are paragraph breaks: the list keeps its empty elements.
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE helped
                ENCODING UTF-8)
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version RESULT_VARIABLE versioned
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT helped EQUAL 0 OR NOT versioned EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} does not answer --help and --version")
endif()

# roff: a backslash doubles, a line may not start with a dot or an apostrophe, minus signs are \-;
# "\:" marks where a line may break.
function(roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  # groff breaks a line only at blanks; Chinese has none, so after its punctuation it may.
  foreach(mark "，" "。" "：" "；" "、" "）" "”")
    string(REPLACE "${mark}" "${mark}\\:" text "${text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
list(POP_FRONT lines usage summary)
string(REGEX REPLACE "^用法：" "" usage "${usage}")
roff("${usage}" usage)
roff("${summary}" summary)
set(body "")
set(section "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(选项|参数)：$")
    string(APPEND body ".SH ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  ([^ ].*[^ ])   *(.*)$")
    roff("${CMAKE_MATCH_1}" left)
    roff("${CMAKE_MATCH_2}" right)
    string(APPEND body ".TP\n.B ${left}\n${right}\n")
  elseif(line STREQUAL "")
    string(APPEND body ".PP\n")
  else()
    roff("${line}" line)
    string(APPEND body "${line}\n")
  endif()
endforeach()
roff("${WHERE}" where)
roff("${version}" version)
string(TOUPPER "${PAGE}" title)
# Chinese lines have few places to break: left-aligned, not stretched to the margin.
set(page ".TH \"${title}\" 1 \"${DATE}\" \"${version}\" \"coursework\"
.ad l
.nh
.SH NAME
${PAGE} \\- ${summary}
.SH SYNOPSIS
${usage}
.SH DESCRIPTION
${summary}
.PP
安装后的位置：\\fI${where}\\fR（课程练习程序 coursework 的一部分）。
${body}.SH SEE ALSO
.BR coursework (1)
")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${plain}")
endif()
