# CHANGELOG.md rewritten in the form of a Debian changelog, for the package's
# /usr/share/doc/maronda/changelog.gz: one source for both.
# Run as: cmake -DCAMBIAMENTI=<CHANGELOG.md> -DPACCHETTO=<name>
#   -DMANUTENTORE=<"name <address>"> -DUSCITA=<file> -P changelog.cmake
#
# An entry begins with "## <version> (<yyyy-mm-dd>)"; "- " opens an item, a
# line indented by two blanks goes on with it, any other line is plain text.
cmake_minimum_required(VERSION 3.20)
foreach(variabile CAMBIAMENTI PACCHETTO MANUTENTORE USCITA)
  if(NOT ${variabile})
    message(FATAL_ERROR "${variabile} is not set")
  endif()
endforeach()

# "Wed, 16 Dec 2026 00:00:00 +0000" for "2026-12-16", at `ora` o'clock.
function(data_debian iso ora uscita)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${iso}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "not a yyyy-mm-dd date: '${iso}'")
  endif()
  math(EXPR anno "${CMAKE_MATCH_1}")
  math(EXPR mese "${CMAKE_MATCH_2}")
  math(EXPR giorno "${CMAKE_MATCH_3}")
  # Day of the week (0 is Sunday), counting January and February in the
  # year before, so that leap days fall at its end.
  set(scarti 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR indice "${mese} - 1")
  list(GET scarti ${indice} scarto)
  if(mese LESS 3)
    math(EXPR anno_prima "${anno} - 1")
  else()
    set(anno_prima ${anno})
  endif()
  math(EXPR settimana "(${anno_prima} + ${anno_prima} / 4 - ${anno_prima} / 100 \
    + ${anno_prima} / 400 + ${scarto} + ${giorno}) % 7")
  set(giorni Sun Mon Tue Wed Thu Fri Sat)
  set(mesi Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET giorni ${settimana} nome_giorno)
  list(GET mesi ${indice} nome_mese)
  if(ora LESS 10)
    set(ora "0${ora}")
  endif()
  set(${uscita} "${nome_giorno}, ${CMAKE_MATCH_3} ${nome_mese} ${anno} ${ora}:00:00 +0000"
    PARENT_SCOPE)
endfunction()

file(STRINGS "${CAMBIAMENTI}" righe ENCODING UTF-8)
# Every entry's date, newest first: Debian wants each entry signed later
# than the one below it, so entries of one day are signed an hour apart,
# the oldest at midnight.
set(date_voci "")
foreach(riga IN LISTS righe)
  if(riga MATCHES "^## ([^ ]+) \\(([^)]+)\\)$")
    list(APPEND date_voci "${CMAKE_MATCH_2}")
  endif()
endforeach()
set(voce 0)
set(testo "")
set(corpo "")
set(data "")

# Closes the entry under way: its lines without the blank ones at the end,
# then the signature line.
macro(chiudi_voce)
  if(data)
    string(REGEX REPLACE "\n+$" "\n" corpo "${corpo}")
    # The older entries of the same day, one hour each.
    set(ora 0)
    list(LENGTH date_voci quante)
    math(EXPR seguente "${voce} + 1")
    foreach(altra RANGE ${seguente} ${quante})
      if(altra LESS quante)
        list(GET date_voci ${altra} data_altra)
        if(data_altra STREQUAL data)
          math(EXPR ora "${ora} + 1")
        endif()
      endif()
    endforeach()
    math(EXPR voce "${voce} + 1")
    data_debian("${data}" ${ora} firma)
    string(APPEND testo "${corpo}\n -- ${MANUTENTORE}  ${firma}\n")
  endif()
  set(corpo "")
endmacro()

foreach(riga IN LISTS righe)
  if(riga MATCHES "^## ([^ ]+) \\(([^)]+)\\)$")
    set(versione "${CMAKE_MATCH_1}")
    set(data_nuova "${CMAKE_MATCH_2}")
    chiudi_voce()
    if(NOT testo STREQUAL "")
      string(APPEND testo "\n")
    endif()
    set(data "${data_nuova}")
    string(APPEND testo "${PACCHETTO} (${versione}) unstable; urgency=medium\n\n")
  elseif(NOT data OR riga MATCHES "^#")
    # The title, before the first entry.
  elseif(riga STREQUAL "")
    if(NOT corpo STREQUAL "")
      string(APPEND corpo "\n")
    endif()
  elseif(riga MATCHES "^- (.*)")
    string(APPEND corpo "  * ${CMAKE_MATCH_1}\n")
  elseif(riga MATCHES "^  (.*)")
    string(APPEND corpo "    ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND corpo "  ${riga}\n")
  endif()
endforeach()
chiudi_voce()
if(testo STREQUAL "")
  message(FATAL_ERROR "no entry \"## <version> (<yyyy-mm-dd>)\" in ${CAMBIAMENTI}")
endif()
file(WRITE "${USCITA}" "${testo}")
