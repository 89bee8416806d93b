# The libraries and tests that must build without Qt's graphical modules (the data access,
# the records and their writers, and their tests). kv_widget_free(target) marks one; once
# every target is defined, kv_check_widget_free() follows what each marked target links,
# through the project's own libraries, and stops the configuration when Qt Gui, Widgets or
# PrintSupport is among them. Within a marked library a widget header cannot be found
# either (Qt adds a module's include folder only to what links it).
function(kv_widget_free target)
    set_property(GLOBAL APPEND PROPERTY KV_WIDGET_FREE_TARGETS ${target})
endfunction()

# The project's libraries and Qt modules the target links, directly or through another of
# the project's libraries, in result.
function(kv_linked_closure target result)
    set(seen "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(NOT TARGET ${current} OR current MATCHES "^Qt6::")
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        list(APPEND pending ${links})
    endwhile()
    set(${result} ${seen} PARENT_SCOPE)
endfunction()

function(kv_check_widget_free)
    get_property(targets GLOBAL PROPERTY KV_WIDGET_FREE_TARGETS)
    foreach(target IN LISTS targets)
        kv_linked_closure(${target} linked)
        foreach(module Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
            if(module IN_LIST linked)
                message(FATAL_ERROR "${target} must build without widgets, but links ${module} "
                                    "(through: ${linked})")
            endif()
        endforeach()
    endforeach()
endfunction()
