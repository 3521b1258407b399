# Runs crasm on one source and fails when it reports errors (crasm itself exits with 0 either way).
# -D CRASM=... -D SOURCE=... -D OUTPUT=... -D LISTING=...
execute_process(COMMAND ${CRASM} -o ${OUTPUT} ${SOURCE}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
file(WRITE ${LISTING} "${listing}${errors}")
if(NOT status EQUAL 0 OR NOT listing MATCHES "ERRORS: +0\n")
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "crasm failed on ${SOURCE}; see ${LISTING}")
endif()
