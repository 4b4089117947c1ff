# cmake -DSRC=a -DDST=b -P copy-if-exists.cmake: copies a to b when a exists
# (the game runs without an icon when there is none).
if(EXISTS "${SRC}")
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
endif()
