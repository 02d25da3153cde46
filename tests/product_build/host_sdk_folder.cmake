# A folder laid out as the host's SDK (API/CPP): the stand-in's headers as its include folder, and
# empty libraries. Included by the product-build checks with WORK_DIR set; leaves its path in `sdk`.
set(sdk "${WORK_DIR}/API/CPP")
file(COPY "${SOURCE_DIR}/host/include/" DESTINATION "${sdk}/include")
foreach(library IN ITEMS core fusion)
    file(WRITE "${sdk}/lib/${library}.lib" "!<arch>\n")
endforeach()
