# Installing into a fresh prefix puts the program, its manual page and its
# catalogues where a game belongs, and nothing else, and the installed program
# runs, in English too.
# Run as: cmake -DCOSTRUZIONE=<build dir> -DPREFISSO=<scratch dir>
#   -DBINDIR=<bin dir> -DMANDIR=<man dir> -DLOCALEDIR=<locale dir>
#   -DLINGUE=<languages> -DPAGINA=<source maronda.6> -P installazione_test.cmake
foreach(variabile COSTRUZIONE PREFISSO BINDIR MANDIR LOCALEDIR LINGUE PAGINA)
  if(NOT ${variabile})
    message(FATAL_ERROR "${variabile} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFISSO}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${COSTRUZIONE}" --prefix "${PREFISSO}"
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE uscita
  ERROR_VARIABLE uscita)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${esito}):\n${uscita}")
endif()

set(programma "${PREFISSO}/${BINDIR}/maronda")
set(pagina "${PREFISSO}/${MANDIR}/man6/maronda.6")
if(NOT EXISTS "${programma}" OR IS_DIRECTORY "${programma}")
  message(FATAL_ERROR "not installed: ${programma}\n${uscita}")
endif()
if(NOT EXISTS "${pagina}")
  message(FATAL_ERROR "not installed: ${pagina}\n${uscita}")
endif()
# Nothing else: the package's own layout (games/, the compressed page, the
# doc files) is only for cpack.
file(GLOB_RECURSE installati LIST_DIRECTORIES false RELATIVE "${PREFISSO}" "${PREFISSO}/*")
list(SORT installati)
set(attesi "${BINDIR}/maronda" "${MANDIR}/man6/maronda.6")
foreach(lingua IN LISTS LINGUE)
  list(APPEND attesi "${LOCALEDIR}/${lingua}/LC_MESSAGES/maronda.mo")
endforeach()
list(SORT attesi)
if(NOT installati STREQUAL attesi)
  message(FATAL_ERROR "installed: ${installati}\nexpected: ${attesi}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${PAGINA}" "${pagina}"
  RESULT_VARIABLE diversi)
if(NOT diversi EQUAL 0)
  message(FATAL_ERROR "the installed manual page differs from ${PAGINA}")
endif()

# With no input at all the installed game shows its title and first question,
# then ends normally.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES
          LANG=C.UTF-8 "${programma}"
  INPUT_FILE /dev/null
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE testo
  ERROR_VARIABLE errori)
if(NOT esito STREQUAL "0")
  message(FATAL_ERROR "${programma} with empty input: status '${esito}'\n${testo}\n${errori}")
endif()
set(inizio "\nMARONDA\n\n\nImpostazioni generali del gioco: \n\nQuanti giocatori vogliono giocare? (MIN: 2, MAX: 6): ")
string(FIND "${testo}" "${inizio}" dove)
if(NOT dove EQUAL 0)
  message(FATAL_ERROR "${programma} did not start with its title; it wrote:\n${testo}")
endif()
# The installed program finds the catalogues installed with it.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=LC_ALL --unset=LC_MESSAGES LANG=C.UTF-8 LANGUAGE=en
          "${programma}" --help
  RESULT_VARIABLE esito
  OUTPUT_VARIABLE testo)
string(FIND "${testo}" "Usage: maronda [OPTION]..." dove)
if(NOT esito STREQUAL "0" OR NOT dove EQUAL 0)
  message(FATAL_ERROR "${programma} with LANGUAGE=en did not speak English (${esito}):\n${testo}")
endif()
file(REMOVE_RECURSE "${PREFISSO}")
