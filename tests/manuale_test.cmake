# The manual page renders without a single warning and has its sections.
# Run as: cmake -DPAGINA=<maronda.6> -P manuale_test.cmake
if(NOT PAGINA OR NOT EXISTS "${PAGINA}")
  message(FATAL_ERROR "no manual page at '${PAGINA}'")
endif()
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual page")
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
    "\nSYNOPSIS\n       maronda\n"
    "\nDESCRIPTION\n"
    "\nEXIT STATUS\n"
    "\nENVIRONMENT\n")
  string(FIND "${testo}" "${atteso}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "the rendered page lacks '${atteso}':\n${testo}")
  endif()
endforeach()
