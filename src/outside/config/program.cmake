# CONFIG checks the server URLs of lines 8 and 9 with wpost's own parser, so that what it saves
# is what wpost can use. That file needs nothing but the standard library; it is compiled in
# alone, for linking wpost_lib would bring GMime, libxml2 and libcurl along.
target_sources(config_lib PRIVATE ${CMAKE_SOURCE_DIR}/src/outside/wpost/transport/net_url.cpp)
