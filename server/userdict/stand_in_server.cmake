# The dictionary server that the user-dictionary tests talk to in place of
# the outside one. It writes its dictionaries with the data compiler's code,
# so it is a library of its own, linked into the tests only.
add_library(userdict_stand_in_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testdata/stand_in_dictionary_server.cpp)
target_link_libraries(userdict_stand_in_server PUBLIC maravel_core vesk_datac_support)
if(TARGET server_userdict_test)
  target_link_libraries(server_userdict_test PRIVATE userdict_stand_in_server)
endif()

# The tests that translate with a user dictionary load the real core.
if(TARGET vesk)
  foreach(test server_userdict_test server_engine_test)
    if(TARGET ${test})
      add_dependencies(${test} vesk)
    endif()
  endforeach()
endif()
