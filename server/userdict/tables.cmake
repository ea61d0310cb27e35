# The inflection tables of user-dictionary entries. Their sources in
# tables/ are readable UTF-8, tab-separated; the engine server reads them as
# UTF-16 little-endian files from the "Tables" folder of its data folder, so
# each source is converted into ${VESK_BIN_DIR}/Tables/ at build time.
find_program(VESK_ICONV iconv REQUIRED)

set(userdict_table_dir ${CMAKE_CURRENT_LIST_DIR}/tables)
set(userdict_table_outputs "")
foreach(table Noun_Plural Noun_Singular Noun_PluralOnly Adjective_Short
              Verb Verb_Other Adjective)
  set(source ${userdict_table_dir}/${table}.txt)
  set(output ${VESK_BIN_DIR}/Tables/${table}.txt)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_BIN_DIR}/Tables
    COMMAND ${VESK_ICONV} -f UTF-8 -t UTF-16LE -o ${output} ${source}
    DEPENDS ${source}
    COMMENT "Inflection table ${table}.txt"
    VERBATIM)
  list(APPEND userdict_table_outputs ${output})
endforeach()

add_custom_target(userdict_tables ALL DEPENDS ${userdict_table_outputs})
if(TARGET server_userdict_test)
  add_dependencies(server_userdict_test userdict_tables)
endif()
