{
  "Play!": {"en": "Play!", "de": "Spielen!", "fr": "Jouer !", "es": "¡Jugar!", "it": "Gioca!", "pt": "Jogar!", "nl": "Spelen!"},
  "More Apps": {"en": "More Apps", "de": "Mehr Apps", "fr": "Plus d'applis", "es": "Más apps", "it": "Altre app", "pt": "Mais apps", "nl": "Meer apps"},
  "Continue >": {"en": "Continue >", "de": "Weiter >", "fr": "Continuer >", "es": "Continuar >", "it": "Continua >", "pt": "Continuar >", "nl": "Verder >"},
  "Initializing...": {"en": "Initializing...", "de": "Wird gestartet...", "fr": "Initialisation...", "es": "Iniciando...", "it": "Avvio in corso...", "pt": "Iniciando...", "nl": "Bezig met starten..."},
  "Connect Now!": {"en": "Connect Now!", "de": "Jetzt verbinden!", "fr": "Se connecter !", "es": "¡Conectar ahora!", "it": "Connettiti ora!", "pt": "Conectar agora!", "nl": "Nu verbinden!"},
  "Yes!": {"en": "Yes!", "de": "Ja!", "fr": "Oui !", "es": "¡Sí!", "it": "Sì!", "pt": "Sim!", "nl": "Ja!"},
  "Later": {"en": "Later", "de": "Später", "fr": "Plus tard", "es": "Más tarde", "it": "Più tardi", "pt": "Mais tarde", "nl": "Later"},
  "Rate Now": {"en": "Rate Now", "de": "Jetzt bewerten", "fr": "Noter maintenant", "es": "Valorar ahora", "it": "Valuta ora", "pt": "Avaliar agora", "nl": "Nu beoordelen"},
  "Thanks for your support!": {"en": "Thanks for your support!", "de": "Danke für deine Unterstützung!", "fr": "Merci pour votre soutien !", "es": "¡Gracias por tu apoyo!", "it": "Grazie per il tuo supporto!", "pt": "Obrigado pelo seu apoio!", "nl": "Bedankt voor je steun!"},
  "Sent": {"en": "Sent", "de": "Gesendet", "fr": "Envoyé", "es": "Enviado", "it": "Inviato", "pt": "Enviado", "nl": "Verzonden"},
  "Glimmerlo": {"en": "Glimmerlo"}
}
