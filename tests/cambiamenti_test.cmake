# CHANGELOG.md becomes the package's Debian changelog: entries in order, items
# and their continuation lines indented as Debian wants, and a signature line
# whose day of the week is right (a leap day, and a January, which counts in
# the year before), entries of one day signed an hour apart.
# Run as: cmake -DCONVERTITORE=<pacchetto/changelog.cmake> -DCARTELLA=<scratch dir>
#   -P cambiamenti_test.cmake
foreach(variabile CONVERTITORE CARTELLA)
  if(NOT ${variabile})
    message(FATAL_ERROR "${variabile} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}")

function(converti sorgente esito_var uscita_var)
  file(WRITE "${CARTELLA}/CHANGELOG.md" "${sorgente}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DCAMBIAMENTI=${CARTELLA}/CHANGELOG.md -DPACCHETTO=maronda
            "-DMANUTENTORE=A B <a@b.example>" -DUSCITA=${CARTELLA}/changelog
            -P "${CONVERTITORE}"
    RESULT_VARIABLE esito
    OUTPUT_VARIABLE messaggi
    ERROR_VARIABLE messaggi)
  set(${esito_var} "${esito}" PARENT_SCOPE)
  if(esito EQUAL 0)
    file(READ "${CARTELLA}/changelog" uscita)
  else()
    set(uscita "${messaggi}")
  endif()
  set(${uscita_var} "${uscita}" PARENT_SCOPE)
endfunction()

converti("# Changelog

## 1.1.0 (2026-12-16)

Plain text; with a semicolon.

- An item
  that goes on.
- Another.


## 1.0.1 (2024-02-29)

- Leap day.

## 1.0.0 (2000-01-01)

- First.
" esito uscita)
set(atteso "maronda (1.1.0) unstable; urgency=medium

  Plain text; with a semicolon.

  * An item
    that goes on.
  * Another.

 -- A B <a@b.example>  Wed, 16 Dec 2026 00:00:00 +0000

maronda (1.0.1) unstable; urgency=medium

  * Leap day.

 -- A B <a@b.example>  Thu, 29 Feb 2024 00:00:00 +0000

maronda (1.0.0) unstable; urgency=medium

  * First.

 -- A B <a@b.example>  Sat, 01 Jan 2000 00:00:00 +0000
")
if(NOT esito EQUAL 0 OR NOT uscita STREQUAL atteso)
  message(FATAL_ERROR "status ${esito}; expected:\n${atteso}\ngot:\n${uscita}")
endif()

# Entries of one day are signed an hour apart, each later than the one below
# it, as Debian wants; the oldest of them at midnight.
converti("## 1.2.0 (2026-12-31)\n\n- Third.\n\n## 1.1.0 (2026-12-31)\n\n- Second.\n
## 1.0.0 (2026-12-16)\n\n- First.\n" esito uscita)
string(REGEX MATCHALL "  [A-Z][a-z][a-z], [^\n]*" firme "${uscita}")
if(NOT esito EQUAL 0 OR NOT firme STREQUAL
   "  Thu, 31 Dec 2026 01:00:00 +0000;  Thu, 31 Dec 2026 00:00:00 +0000;  Wed, 16 Dec 2026 00:00:00 +0000")
  message(FATAL_ERROR "status ${esito}; signatures: ${firme}\n${uscita}")
endif()

# Without an entry, or with a date in another form, there is no changelog.
foreach(sorgente "# Changelog\n\nNothing yet.\n" "## 1.0.0 (16/12/2026)\n\n- First.\n")
  converti("${sorgente}" esito uscita)
  if(esito EQUAL 0)
    message(FATAL_ERROR "accepted:\n${sorgente}\nand wrote:\n${uscita}")
  endif()
endforeach()
file(REMOVE_RECURSE "${CARTELLA}")
