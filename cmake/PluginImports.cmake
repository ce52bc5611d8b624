# cmake -DNM=<nm> -DPLUGINS=<a|b|...> -DLIST=<out> -DSCRIPT=<out> -P PluginImports.cmake
#
# What the plug-ins that the console loads by file name take from the program: every symbol
# a plug-in leaves undefined and no versioned library of the system provides (those carry
# the library's version: Qt_5, GLIBC_..., GLIBCXX_...). LIST is the program's dynamic list
# of them, so that a plug-in's symbol is never missing at its first call; SCRIPT names them
# to the linker as wanted, so that a class only a plug-in uses is linked into the program
# all the same. A file is rewritten only when its content changes, so the program is
# linked again only when the plug-ins' needs do.
string(REPLACE "|" ";" PLUGINS "${PLUGINS}")
set(symbols "")
foreach(plugin IN LISTS PLUGINS)
  execute_process(COMMAND "${NM}" -D --undefined-only --format=posix "${plugin}"
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols that ${plugin} needs")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    # "name U" or "name U value size"; weak references may stay unresolved.
    if(line MATCHES "^([^ @]+) U")
      list(APPEND symbols "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)

set(list "/* Made by the build from the plug-ins' undefined symbols. */\n{\n")
set(script "/* Made by the build from the plug-ins' undefined symbols. */\n")
foreach(symbol IN LISTS symbols)
  string(APPEND list "  ${symbol};\n")
  string(APPEND script "EXTERN(${symbol})\n")
endforeach()
string(APPEND list "};\n")

foreach(kind IN ITEMS LIST SCRIPT)
  set(old "")
  if(EXISTS "${${kind}}")
    file(READ "${${kind}}" old)
  endif()
  string(TOLOWER "${kind}" content)
  if(NOT old STREQUAL "${${content}}")
    file(WRITE "${${kind}}" "${${content}}")
  endif()
endforeach()
