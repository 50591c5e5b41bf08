# Writes the service worker sw.js beside the browser build's page from its template: each part's
# SHA-256 (which the worker checks as it keeps them) and the build's name, a hash over the parts
# and the template, so any changed byte makes a new cache.
#   cmake -DWEB_DIR=FOLDER -DTEMPLATE=app/web/sw.js "-DPARTS=index.html;drakefeast.js;..." -P service-worker.cmake
foreach(input WEB_DIR TEMPLATE PARTS)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "service-worker.cmake: -D${input}=... is missing")
  endif()
endforeach()

file(SHA256 "${TEMPLATE}" listing)
set(entries)
foreach(part IN LISTS PARTS)
  if(NOT EXISTS "${WEB_DIR}/${part}")
    message(FATAL_ERROR "service-worker.cmake: ${WEB_DIR}/${part}: no such part of the page")
  endif()
  file(SHA256 "${WEB_DIR}/${part}" digest)
  string(APPEND listing "\n${part} ${digest}")
  list(APPEND entries "\"${part}\": \"${digest}\"")
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING "${build}" 0 16 DRAKEFEAST_BUILD)
list(JOIN entries ",\n  " DRAKEFEAST_PARTS)
set(DRAKEFEAST_PARTS "{\n  ${DRAKEFEAST_PARTS},\n}")
configure_file("${TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
