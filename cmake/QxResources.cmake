# Files the program reads beside its executable: the default settings every new equation starts from.
set(QX_DEFAULT_SETTINGS ${PROJECT_SOURCE_DIR}/resources/settings/DefaultSetting7.5.qxd)
configure_file(${QX_DEFAULT_SETTINGS} ${QX_BIN_DIR}/DefaultSetting7.5.qxd COPYONLY)
