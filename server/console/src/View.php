<?php

declare(strict_types=1);

namespace Velmora\Console;

// Twig with every output escaped for HTML and unknown variables as errors; the texts of the
// language file are the function t().
final class View
{
    private readonly \Twig\Environment $twig;

    public function __construct(string $templates, private readonly array $texts)
    {
        $this->twig = new \Twig\Environment(new \Twig\Loader\FilesystemLoader($templates), [
            'autoescape' => 'html',
            'strict_variables' => true,
            'cache' => false,
        ]);
        $this->twig->addFunction(new \Twig\TwigFunction('t', fn(string $key): string => $this->text($key)));
        $this->twig->addFunction(new \Twig\TwigFunction('query',
            static fn(array $fields): string => http_build_query($fields)));
    }

    public function text(string $key): string
    {
        return $this->texts[$key] ?? $key;
    }

    public function render(string $template, array $values): string
    {
        return $this->twig->render($template, $values);
    }
}
