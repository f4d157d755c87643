# The manual page renders without a single warning from groff or mandoc, has
# its sections, and its header carries the project's version and the date of
# that version's entry in the changelog.
# Run as: cmake -DPAGINA=<maronda.6> -DVERSIONE=<version> -DCAMBIAMENTI=<CHANGELOG.md>
#   -P manuale_test.cmake
foreach(variabile PAGINA VERSIONE CAMBIAMENTI)
  if(NOT ${variabile})
    message(FATAL_ERROR "${variabile} is not set")
  endif()
endforeach()
if(NOT EXISTS "${PAGINA}")
  message(FATAL_ERROR "no manual page at '${PAGINA}'")
endif()
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual page")
endif()
find_program(MANDOC mandoc)
if(NOT MANDOC)
  message(FATAL_ERROR "mandoc is needed to check the manual page (Debian: mandoc)")
endif()

# -ww: every warning; -z: the text is laid out but not printed.
execute_process(
  COMMAND "${GROFF}" -man -ww -z -Tutf8 "${PAGINA}"
  RESULT_VARIABLE esito
  ERROR_VARIABLE avvisi)
if(NOT esito EQUAL 0 OR NOT avvisi STREQUAL "")
  message(FATAL_ERROR "groff (status ${esito}) on ${PAGINA}:\n${avvisi}")
endif()

execute_process(
  COMMAND "${MANDOC}" -T lint -W warning "${PAGINA}"
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE avvisi
  ERROR_VARIABLE avvisi)
if(NOT esito EQUAL 0 OR NOT avvisi STREQUAL "")
  message(FATAL_ERROR "mandoc -T lint (status ${esito}) on ${PAGINA}:\n${avvisi}")
endif()

# .TH MARONDA 6 <date> "Maronda <version>" "Games", the date that of the
# version's entry "## <version> (<date>)".
file(STRINGS "${PAGINA}" intestazione REGEX "^\\.TH ")
string(REPLACE "." "\\." versione_esatta "${VERSIONE}")
if(NOT intestazione MATCHES "^\\.TH MARONDA 6 ([^ ]+) \"Maronda ([^\"]+)\" \"Games\"$")
  message(FATAL_ERROR "unexpected header in ${PAGINA}: '${intestazione}'")
endif()
set(data_pagina "${CMAKE_MATCH_1}")
if(NOT CMAKE_MATCH_2 STREQUAL VERSIONE)
  message(FATAL_ERROR "the page says version ${CMAKE_MATCH_2}, the project ${VERSIONE}")
endif()
file(STRINGS "${CAMBIAMENTI}" voce REGEX "^## ${versione_esatta} \\(")
if(NOT voce MATCHES "^## ${versione_esatta} \\(([0-9-]+)\\)$")
  message(FATAL_ERROR "no entry \"## ${VERSIONE} (<yyyy-mm-dd>)\" in ${CAMBIAMENTI}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL data_pagina)
  message(FATAL_ERROR
    "the page is dated ${data_pagina}, the changelog's ${VERSIONE} ${CMAKE_MATCH_1}")
endif()

execute_process(
  COMMAND "${GROFF}" -man -ww -Tutf8 -P-cbou "${PAGINA}"
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE testo
  ERROR_VARIABLE avvisi)
if(NOT esito EQUAL 0 OR NOT avvisi STREQUAL "")
  message(FATAL_ERROR "groff (status ${esito}) on ${PAGINA}:\n${avvisi}")
endif()
foreach(atteso
    "MARONDA(6)"
    "\nNAME\n       maronda "
    "\nSYNOPSIS\n       maronda [option]...\n"
    "\nDESCRIPTION\n"
    "\nRULES\n"
    "\nOPTIONS\n"
    "\nEXIT STATUS\n"
    "\nDIAGNOSTICS\n"
    "\nENVIRONMENT\n"
    "Maronda ${VERSIONE}")
  string(FIND "${testo}" "${atteso}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "the rendered page lacks '${atteso}':\n${testo}")
  endif()
endforeach()

# At 80 columns, as `man` lays it out in a terminal of that width, no line of
# the page is wider: groff at a line length of 80 and mandoc at a width of 80.
# Each character counts one: a UTF-8 sequence is counted as one sign, and an
# overstrike (mandoc's bold and underline) as the sign it makes.
string(ASCII 8 indietro)
string(ASCII 128 continua_da)
string(ASCII 191 continua_a)
string(ASCII 192 guida_da)
string(ASCII 255 guida_a)
string(REPEAT "[^\n]" 81 troppo_larga)
execute_process(
  COMMAND "${GROFF}" -man -ww -Tutf8 -rLL=80n -P-cbou "${PAGINA}"
  OUTPUT_VARIABLE groff_80
  ERROR_QUIET)
execute_process(
  COMMAND "${MANDOC}" -T utf8 -O width=80 "${PAGINA}"
  OUTPUT_VARIABLE mandoc_80
  ERROR_QUIET)
foreach(resa groff_80 mandoc_80)
  string(REGEX REPLACE "[${guida_da}-${guida_a}][${continua_da}-${continua_a}]*" "?" segni
    "${${resa}}")
  string(REGEX REPLACE "[^\n]${indietro}" "" segni "${segni}")
  if(segni STREQUAL "")
    message(FATAL_ERROR "${resa}: the page rendered empty")
  endif()
  string(REGEX MATCH "${troppo_larga}[^\n]*" larga "${segni}")
  if(NOT larga STREQUAL "")
    message(FATAL_ERROR "${resa}: a line of the page is wider than 80 columns: '${larga}'")
  endif()
endforeach()
