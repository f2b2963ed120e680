# Run at build time for one folder's library (cmake -P): every include of another folder of
# src/ must name a folder the library depends on, so an include that runs upward fails the
# build before anything compiles.
#
#   -DFOLDER=core                        the folder checked, under SRC
#   -DSRC=/path/to/src
#   -DALLOWED=platform/base|...|core     folders it may include ('|'-separated)
#   -DKNOWN=platform/base|...|scene      every folder that has a library
#   -DDEBTS=file                         upward includes still to be removed, "FILE INCLUDE"
#   -DSTAMP=file                         written when the folder passes

string(REPLACE "|" ";" allowed "${ALLOWED}")
set(debts "")
if(DEBTS)
  file(STRINGS "${DEBTS}" debt_lines REGEX "^[^#]")
  foreach(d ${debt_lines})
    string(STRIP "${d}" d)
    string(REGEX REPLACE "[ \t]+" " " d "${d}")
    list(APPEND debts "${d}")
  endforeach()
endif()
set(debts_seen "")
string(REPLACE "|" ";" known "${KNOWN}")
# Longest first, so "sim/lib" is matched before a shorter "sim".
list(SORT known COMPARE STRING ORDER DESCENDING)

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/${FOLDER}/*.h" "${SRC}/${FOLDER}/*.hpp"
     "${SRC}/${FOLDER}/*.inl" "${SRC}/${FOLDER}/*.cpp")
set(problems "")
foreach(file ${files})
  # A file that belongs to a deeper folder with a library of its own is checked there.
  set(owner "")
  foreach(k ${known})
    string(LENGTH "${k}/" n)
    string(SUBSTRING "${file}" 0 ${n} head)
    if(head STREQUAL "${k}/")
      set(owner "${k}")
      break()
    endif()
  endforeach()
  if(NOT owner STREQUAL FOLDER)
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND problems "  ${file}: #include \"${target}\" climbs out of its folder; name it from src/\n")
      continue()
    endif()
    foreach(k ${known})
      string(LENGTH "${k}/" n)
      string(SUBSTRING "${target}" 0 ${n} head)
      if(head STREQUAL "${k}/")
        list(FIND allowed "${k}" at)
        list(FIND debts "${file} ${target}" owed)
        if(at EQUAL -1 AND NOT owed EQUAL -1)
          list(APPEND debts_seen "${file} ${target}")
        elseif(at EQUAL -1)
          string(APPEND problems "  ${file}: #include \"${target}\" reaches ${k}, which ${FOLDER} does not depend on\n")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

# A debt paid off is struck from the list, so the list never hides a new upward include.
foreach(d ${debts})
  if(d MATCHES "^${FOLDER}/")
    list(FIND debts_seen "${d}" seen)
    if(seen EQUAL -1)
      string(APPEND problems "  ${d}: listed in layer_debts.txt but no longer there; strike it from the list\n")
    endif()
  endif()
endforeach()

if(problems)
  string(REPLACE "|" ", " shown "${ALLOWED}")
  message(FATAL_ERROR "layers: ${FOLDER} may include only ${shown} (src/CMakeLists.txt)\n${problems}")
endif()
file(WRITE "${STAMP}" "${FOLDER}\n")
