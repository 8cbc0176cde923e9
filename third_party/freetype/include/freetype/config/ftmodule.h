/*
 * The FreeType modules linked into the firmware: the TrueType driver, the sfnt container
 * reader it builds on, and the grey-level renderer.
 */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
