# The fake translation core the engine's tests script: built as "vesk" into
# folders of its own (one of them without CloseContext), so that a test that
# points the data folder there loads it in place of the real core.
foreach(variant IN ITEMS fakecore fakecore_noclose)
  add_library(vesk_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/testdata/fake_core.cpp)
  target_include_directories(vesk_${variant} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(vesk_${variant} PRIVATE platform)
  target_compile_options(vesk_${variant} PRIVATE ${VESK_UNLOADABLE_FLAGS})
  set_target_properties(vesk_${variant} PROPERTIES
    OUTPUT_NAME vesk
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${VESK_BIN_DIR}/${variant})
  foreach(test IN ITEMS server_engine_test server_engine_capture_test)
    if(TARGET ${test})
      add_dependencies(${test} vesk_${variant})
    endif()
  endforeach()
endforeach()
target_compile_definitions(vesk_fakecore_noclose PRIVATE FAKE_CORE_WITHOUT_CLOSE)
# The engine's tests also drive the real core.
foreach(test IN ITEMS server_engine_test server_engine_capture_test)
  if(TARGET ${test} AND TARGET vesk)
    add_dependencies(${test} vesk)
  endif()
endforeach()
