# Writes the Chinese message of every row of messages.h as GBK bytes, one
# C++ initializer a line: {kErrEmpty, "\xb7\xbd..."},
# Every byte is written as an escape, so no GBK trail byte can end a literal
# or run into the next character. A row whose text has no GBK form is left
# out: the engine's tests require a message for each of its own codes.
#   cmake -DIN=messages.h -DOUT=messages_gbk.inc -DICONV=/usr/bin/iconv -P messages_gbk.cmake
file(READ "${IN}" table)
string(REGEX MATCHALL "\n    {k[A-Za-z]+, \"[^\"\n]*\"" rows "${table}")
if(NOT rows)
  message(FATAL_ERROR "messages_gbk.cmake: no message rows in ${IN}")
endif()
set(utf8 "${OUT}.utf8")
set(gbk "${OUT}.gbk")
set(out "// Made by messages_gbk.cmake from messages.h; do not edit.\n")
foreach(row IN LISTS rows)
  string(REGEX MATCH "{(k[A-Za-z]+), \"([^\"]*)\"" _ "${row}")
  set(name "${CMAKE_MATCH_1}")
  file(WRITE "${utf8}" "${CMAKE_MATCH_2}")
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t GBK INPUT_FILE "${utf8}" OUTPUT_FILE "${gbk}"
                  RESULT_VARIABLE failed)
  if(NOT failed)
    file(READ "${gbk}" hex HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    string(APPEND out "{${name}, \"${escaped}\"},\n")
  endif()
endforeach()
file(REMOVE "${utf8}" "${gbk}")
file(WRITE "${OUT}.new" "${out}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
