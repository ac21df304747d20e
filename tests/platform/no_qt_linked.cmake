# Fails when the program named by BINARY needs a Qt library at run time. The program
# links only the message core, so this holds while the core links no Qt; a Qt symbol
# the core used would already have failed its link.
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${BINARY} RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library IN LISTS resolved unresolved)
  if(library MATCHES "libQt")
    message(FATAL_ERROR "${BINARY} needs ${library}: the message core links Qt")
  endif()
endforeach()
message(STATUS "${BINARY} needs no Qt library")
