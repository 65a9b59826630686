# Runs at install time, when the prefix is known: the machine-wide key tree
# goes to <prefix>/var/lib/vesk, or beside a prefix named usr (/usr gives
# /var/lib/vesk), where the programs look for it. Owned by whoever installs
# (root for a system install) and readable by every user.
get_filename_component(prefix_name "${CMAKE_INSTALL_PREFIX}" NAME)
set(state_root "${CMAKE_INSTALL_PREFIX}")
if(prefix_name STREQUAL "usr")
  get_filename_component(state_root "${CMAKE_INSTALL_PREFIX}" DIRECTORY)
  string(REGEX REPLACE "/$" "" state_root "${state_root}")
endif()
file(INSTALL "${VESK_MACHINE_TREE}" DESTINATION "${state_root}/var/lib/vesk" RENAME registry.db
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
