# CONFIG checks the server URLs of lines 8 and 9 with the parser wpost reads them with.
target_link_libraries(config_lib PUBLIC mailnet)
