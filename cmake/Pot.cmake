# Extracts the player's texts from the code into a .pot file (xgettext), the same way for the `pot`
# target, which rewrites po/lumoria.pot, and for the `pot_current` test, which fails while the
# checked-in one differs from what the code holds.
#   cmake -DROOT=<source> -DOUT=<file.pot> [-DCHECK=<po/lumoria.pot>] -P cmake/Pot.cmake
find_program(XGETTEXT xgettext REQUIRED)
set(dirs platform data shell app dressup room saves economy signin services)
set(files)
foreach(dir ${dirs})
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)
# What the code hands to a translation: Tr and TrN by hand, N_ to mark a text translated where it is
# shown, and the builders and sinks that translate what they are given.
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: --sort-output
          --no-wrap --add-location=file --package-name=Lumoria --msgid-bugs-address=https://lumoria.invalid/issues
          --keyword --keyword=Tr --keyword=TrN:1,2 --keyword=N_
          --keyword=AddText:2 --keyword=BoldText:2 --keyword=Label:2 --keyword=ShowToast:1
          --keyword=ShowTranslated:2
          --output=${OUT} ${files}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${err}")
endif()
# The header's creation date changes at every run; it carries nothing a translator needs.
file(READ ${OUT} pot)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"" "\"POT-Creation-Date: \\\\n\"" pot "${pot}")
# An empty text handed to a builder (filled in later) lands on the header; it is nothing to translate.
string(REGEX REPLACE "(#: [^\n]*\n)+(#, fuzzy\nmsgid \"\")" "\\2" pot "${pot}")
# A bare number handed to a text builder ("0" until the count is known) is nothing to translate.
string(REGEX REPLACE "\n\n(#[^\n]*\n)+msgid \"[0-9]+\"\nmsgstr \"\"\n" "\n" pot "${pot}")
string(REGEX REPLACE "\n\n(#[^\n]*\n)+msgid \"[0-9]+\"\nmsgstr \"\"\n" "\n" pot "${pot}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" pot "${pot}")
file(WRITE ${OUT} "${pot}")
if(CHECK)
  # Where a text is used may move between files without anything to translate changing.
  file(READ ${CHECK} current)
  string(REGEX REPLACE "#: [^\n]*\n" "" current "${current}")
  string(REGEX REPLACE "#: [^\n]*\n" "" fresh "${pot}")
  if(NOT current STREQUAL fresh)
    message(FATAL_ERROR "${CHECK} is not what the code holds: run `cmake --build build --target pot` "
                        "and translate what is new in po/*.po")
  endif()
endif()
