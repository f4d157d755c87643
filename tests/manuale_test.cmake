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
