# Copies the program and everything it loads into STAGE, stripped, and writes LIST: the NSIS
# lines that install each file, remove it again, and name it to a macro (ForEachFile), and their
# size in KB (STAGED_SIZE_KB).
#   cmake -DEXECUTABLE=... -DSTAGE=... -DDEPS=... "-DRUNTIME_DIRS=a;b" -DLICENSE=... -DSTRIP=...
#         -DLIST=... -P stage.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/platforms ${STAGE}/styles)

# folder/name, the place it is found.
set(files
  "R-square.exe\;${EXECUTABLE}"
  "Qt6Core.dll\;${DEPS}/bin/Qt6Core.dll"
  "Qt6Gui.dll\;${DEPS}/bin/Qt6Gui.dll"
  "Qt6Widgets.dll\;${DEPS}/bin/Qt6Widgets.dll"
  "libgmp-10.dll\;${DEPS}/bin/libgmp-10.dll"
  "libmpfr-6.dll\;${DEPS}/bin/libmpfr-6.dll"
  "platforms/qwindows.dll\;${DEPS}/plugins/platforms/qwindows.dll"
  "styles/qwindowsvistastyle.dll\;${DEPS}/plugins/styles/qwindowsvistastyle.dll")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  find_file(found_${dll} ${dll} PATHS ${RUNTIME_DIRS} NO_DEFAULT_PATH REQUIRED)
  list(APPEND files "${dll}\;${found_${dll}}")
endforeach()

set(install_lines "")
set(remove_lines "")
set(each_lines "")
set(folders "")
set(staged_bytes 0)
foreach(entry IN LISTS files)
  list(GET entry 0 name)
  list(GET entry 1 source)
  file(COPY_FILE ${source} ${STAGE}/${name})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${STAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
  file(SIZE ${STAGE}/${name} bytes)
  math(EXPR staged_bytes "${staged_bytes} + ${bytes}")
  get_filename_component(folder ${name} DIRECTORY)
  string(REPLACE "/" "\\" windows_name "${name}")
  if(folder)
    string(APPEND install_lines "SetOutPath \"$INSTDIR\\${folder}\"\n")
    list(APPEND folders ${folder})
  else()
    string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
  endif()
  string(APPEND install_lines "File \"stage\\${windows_name}\"\n")
  string(APPEND remove_lines "Delete \"$INSTDIR\\${windows_name}\"\n")
  string(APPEND each_lines "!insertmacro \${MACRO} \"${windows_name}\"\n")
endforeach()
# The licence with Windows line ends, for Notepad.
file(READ ${LICENSE} licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${STAGE}/LICENSE.txt "${licence}")
file(SIZE ${STAGE}/LICENSE.txt bytes)
math(EXPR staged_kb "(${staged_bytes} + ${bytes} + 1023) / 1024")
string(APPEND install_lines "SetOutPath \"$INSTDIR\"\nFile \"stage\\LICENSE.txt\"\n")
string(APPEND remove_lines "Delete \"$INSTDIR\\LICENSE.txt\"\n")
string(APPEND each_lines "!insertmacro \${MACRO} \"LICENSE.txt\"\n")
# The installer's own folders go once empty; a file the user put there keeps its folder.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)  # a subfolder before its parent
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove_lines "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

file(WRITE ${LIST} "!define STAGED_SIZE_KB ${staged_kb}\n"
                   "!macro InstallFiles\n${install_lines}!macroend\n"
                   "!macro RemoveFiles\n${remove_lines}!macroend\n"
                   "!macro ForEachFile MACRO\n${each_lines}!macroend\n")
